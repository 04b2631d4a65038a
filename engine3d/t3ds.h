// 3DS chunk reader: meshes and the keyframer's camera track, from memory or from a file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "assets/asset.h"
#include "engine3d/kf_camera.h"
#include "engine3d/scene.h"

// Chunk identifiers of the subset read here.
constexpr uint16_t t3ds_id_main = 0x4D4D;
constexpr uint16_t t3ds_id_editor = 0x3D3D;
constexpr uint16_t t3ds_id_object = 0x4000;
constexpr uint16_t t3ds_id_mesh = 0x4100;
constexpr uint16_t t3ds_id_vertices = 0x4110;
constexpr uint16_t t3ds_id_faces = 0x4120;
constexpr uint16_t t3ds_id_mapping = 0x4140;
constexpr uint16_t t3ds_id_camera = 0x4700;
constexpr uint16_t t3ds_id_keyframer = 0xB000;
constexpr uint16_t t3ds_id_kf_header = 0xB00A;
constexpr uint16_t t3ds_id_frames = 0xB008;
constexpr uint16_t t3ds_id_camera_node = 0xB003;
constexpr uint16_t t3ds_id_target_node = 0xB004;
constexpr uint16_t t3ds_id_pos_track = 0xB020;
constexpr uint16_t t3ds_id_roll_track = 0xB024;

constexpr uint32_t t3ds_header = 6;     // u16 id, u32 length (the whole chunk)
constexpr int32_t t3ds_name_keep = 9;   // name characters an object keeps

// Track kinds of t3ds_read_track.
constexpr int32_t t3ds_track_pos = 0;
constexpr int32_t t3ds_track_roll = 1;
constexpr int32_t t3ds_track_target = 2;

// Byte offset of the next read in the image; the two loaders start it at 0.
extern uint32_t t3ds_cursor;
// Set when a read would leave the image or file, or a chunk breaks the nesting (shorter
// than its header, longer than its parent); the loaders clear it and fail when it is set.
extern int32_t t3ds_malformed;

// 0 on success (also with no mesh), 1 on failure; objects added before a failure stay.
int32_t t3ds_load_meshes(const asset_ref &image, scene *s);
// 0 on success, 1 on failure; the name is not used. Key arrays read before a failure stay
// in the record for its holder to free.
int32_t t3ds_load_camera_track(const asset_ref &image, const char *name, kf_camera_track *track);
// Key array of the first camera (kinds 0, 1) or target (kind 2) node within range bytes
// from the cursor, or null; the cursor is where it was on entry either way.
int32_t *t3ds_read_track(const asset_ref &image, int32_t *count, int32_t kind, uint32_t range);
// Length of the first chunk id within range bytes from the cursor, the cursor just behind
// its header; 0 when there is none.
uint32_t t3ds_find_chunk(const asset_ref &image, uint16_t id, uint32_t range);
// Length of the main chunk at the cursor, the cursor behind its header; 0 when it is not one.
uint32_t t3ds_main_chunk(const asset_ref &image);
// Name up to its NUL (or the end of the image); its first 9 bytes go to out.
void t3ds_read_name(const asset_ref &image, char *out);

// File twins: the file position plays the cursor's part; the loaders open the file "rb"
// and close it before they return.
int32_t t3ds_load_meshes_file(const char *path, scene *s);
int32_t t3ds_load_camera_track_file(const char *path, const char *name, kf_camera_track *track);
// Camera n (from 1) of the editor's objects into the scene's camera after scene_init; on
// failure the scene record is released again. 0 on success, 1 on failure.
int32_t t3ds_load_scene_camera_file(const char *path, int32_t n, scene *s);
int32_t *t3ds_read_track_file(FILE *f, int32_t *count, int32_t kind, uint32_t range);
uint32_t t3ds_find_chunk_file(FILE *f, uint16_t id, uint32_t range);
uint32_t t3ds_main_chunk_file(FILE *f);
void t3ds_read_name_file(FILE *f, char *out);
