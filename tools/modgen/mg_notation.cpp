// Score notation: parses row tokens and chord symbols into pattern cells.
#include "tools/modgen/mg_notation.h"
#include "tools/modgen/mg_instruments.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Prints the message and token and exits with status 1; being noreturn lets mg_parse_chord end
// without a return.
[[noreturn]] static void mg_fail(const char *what, const std::string &token)
{
    std::fprintf(stderr, "modgen: %s: \"%s\"\n", what, token.c_str());
    std::exit(1);
}

static std::vector<std::string> mg_tokens(const char *text)
{
    std::vector<std::string> out;
    // Compact mode: if every character is from this set, each one is a token and bars are dropped,
    // so "X.x.|o..." gives eight tokens; other text is split on whitespace, with a lone "|"
    // dropped.
    if (std::strspn(text, "Xxog.-^|135ft8") == std::strlen(text)) {
        for (const char *c = text; *c; c++)
            if (*c != '|')
                out.push_back(std::string(1, *c));
        return out;
    }
    std::string cur;
    for (const char *c = text;; c++) {
        if (*c && !std::isspace((unsigned char)*c)) {
            cur += *c;
            continue;
        }
        if (!cur.empty() && cur != "|")
            out.push_back(cur);
        cur.clear();
        if (!*c)
            return out;
    }
}

// Pitch class of a note letter with an optional sharp or flat; advances *s past them.
static int mg_pitch_class(const char *&s, const std::string &token)
{
    static const int letter[7] = {9, 11, 0, 2, 4, 5, 7};    // A B C D E F G
    if (*s < 'A' || *s > 'G')
        mg_fail("not a note", token);
    int pc = letter[*s++ - 'A'];
    if (*s == '#') {
        pc++;
        s++;
    } else if (*s == 'b') {
        pc--;
        s++;
    }
    // Wraps Cb's -1 to 11 and B#'s 12 to 0.
    return (pc + 12) % 12;
}

// MIDI number of a note name like "C#5" (C4 = 60).
static int mg_parse_pitch(const std::string &token)
{
    const char *s = token.c_str();
    int pc = mg_pitch_class(s, token);
    if (!std::isdigit((unsigned char)s[0]) || s[1])
        mg_fail("bad octave", token);
    // B#/Cb cross the octave boundary in name only; the octave number belongs to the letter.
    int base = token[0] == 'B' && pc == 0 ? 1 : (token[0] == 'C' && pc == 11 ? -1 : 0);
    // C4 gives (4 + 1) * 12 = 60; B#3 gives (3 + 1 + 1) * 12 + 0 = 60 and Cb4 gives (4 + 1 - 1) *
    // 12 + 11 = 59.
    return (s[0] - '0' + 1 + base) * 12 + pc;
}

void mg_set(mg_pattern &p, int row, int ch, int effect, int param)
{
    p.cell[row][ch].effect = effect;
    p.cell[row][ch].param = param;
}

// Writes one token into a cell.
static void mg_put_token(mg_pattern &p, int row, int ch, int ins, int vol, const std::string &token)
{
    // An optional ":" suffix of exactly three hex digits sets an effect: "C4:A04" gives effect A
    // with parameter 04, replacing any volume command set just before it.
    std::string head = token.substr(0, token.find(':'));
    mg_cell &c = p.cell[row][ch];
    int note = mg_no_note, level = vol;
    if (head == "^") {
        mg_set(p, row, ch, 0xC, 0);
    } else if (head == "X" || head == "x" || head == "o" || head == "g") {
        static const char hits[] = "Xxog";
        static const int percent[4] = {100, 75, 50, 30};
        note = mg_inst(ins).ref_note;
        // Hits play the reference note at a share of vol, in integer maths: vol 48 and "x" give
        // 36.
        level = vol * percent[std::strchr(hits, head[0]) - hits] / 100;
    } else if (head != "." && head != "-") {
        note = mg_inst_note(ins, mg_parse_pitch(head));
    }
    if (note != mg_no_note) {
        c.note = note;
        c.ins = ins;
        // A negative vol writes no volume command.
        if (vol >= 0)
            mg_set(p, row, ch, 0xC, level);
    }
    if (head.size() < token.size()) {
        std::string fx = token.substr(head.size() + 1);
        char *end = nullptr;
        long v = std::strtol(fx.c_str(), &end, 16);
        if (fx.size() != 3 || *end)
            mg_fail("bad effect", token);
        mg_set(p, row, ch, int(v >> 8), int(v & 0xFF));
    }
}

void mg_line(mg_pattern &p, int ch, int ins, int vol, int from, int to, const char *text)
{
    std::vector<std::string> t = mg_tokens(text);
    // Tokens cycle over the rows, restarting every t.size() rows.
    for (int row = from; row < to; row++)
        mg_put_token(p, row, ch, ins, vol, t[size_t(row - from) % t.size()]);
}

static mg_chord mg_parse_chord(const std::string &token)
{
    static const struct {
        const char *name;
        int tone[3];
    } kinds[] = {
        {"", {0, 4, 7}}, {"m", {0, 3, 7}}, {"sus4", {0, 5, 7}}, {"sus2", {0, 2, 7}}, {"dim", {0, 3, 6}},
    };
    const char *s = token.c_str();
    mg_chord c;
    c.root = mg_pitch_class(s, token);
    // The rest of the token must match a suffix exactly, "" meaning major: "Am" is root 9 with
    // tones 0, 3, 7, while "Amaj" fails.
    for (const auto &k : kinds)
        if (std::strcmp(s, k.name) == 0) {
            std::memcpy(c.tone, k.tone, sizeof c.tone);
            return c;
        }
    mg_fail("unknown chord", token);
}

std::vector<mg_chord> mg_chords(const char *text, int rows)
{
    std::vector<mg_chord> out;
    for (const std::string &t : mg_tokens(text)) {
        // A dot repeats the previous chord, so it cannot come first.
        if (t == ".") {
            if (out.empty())
                mg_fail("no chord to hold", t);
            out.push_back(out.back());
        } else {
            out.push_back(mg_parse_chord(t));
        }
    }
    std::vector<mg_chord> per_row;
    // Each chord is held for `rows` rows: "Am . F G" with rows 8 yields 32 entries.
    for (const mg_chord &c : out)
        per_row.insert(per_row.end(), size_t(rows), c);
    return per_row;
}

// The chord tone k (0..2) as a pitch in the octave that starts at `low`.
static int mg_tone_pitch(const mg_chord &c, int k, int low)
{
    int pc = (c.root + c.tone[k]) % 12;
    // Lifts the pitch class into low..low+11: Am's third (pc 0) from 52 gives 52 + (0 - 4 + 12) %
    // 12 = 60.
    return low + (pc - low % 12 + 12) % 12;
}

void mg_pad(mg_pattern &p, int ch, int ins, int vol, int from, int to, const std::vector<mg_chord> &chords)
{
    static const int perm[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    int voice[3] = {57, 60, 64};
    const mg_chord *last = nullptr;
    for (int row = from; row < to; row++) {
        const mg_chord &c = chords[size_t(row - from) % chords.size()];
        // Rows that keep the same chord write nothing, so the notes ring on.
        if (last && std::memcmp(last, &c, sizeof c) == 0)
            continue;
        // Each chord tone in the octave from E3 (52), then the assignment to voices that moves least.
        int tone[3];
        for (int k = 0; k < 3; k++)
            tone[k] = mg_tone_pitch(c, k, 52);
        // The cheapest of the six voice orders wins, ties going to the earlier one: for C major
        // after 57, 60, 64 the tones are 60, 52, 55, the costs run 20, 20, 14, 14, 14, 14, and
        // order {1, 0, 2} gives 52, 60, 55.
        int best = 0, best_cost = 1 << 30;
        for (int q = 0; q < 6; q++) {
            int cost = 0;
            for (int v = 0; v < 3; v++)
                cost += std::abs(tone[perm[q][v]] - voice[v]);
            if (cost < best_cost) {
                best_cost = cost;
                best = q;
            }
        }
        for (int v = 0; v < 3; v++) {
            int pitch = tone[perm[best][v]];
            // After the first chord, a voice that keeps its pitch is not retriggered.
            if (last && pitch == voice[v])
                continue;
            voice[v] = pitch;
            p.cell[row][ch + v].note = mg_inst_note(ins, pitch);
            p.cell[row][ch + v].ins = ins;
            if (vol >= 0)
                mg_set(p, row, ch + v, 0xC, vol);
        }
        last = &c;
    }
}

void mg_chord_line(mg_pattern &p, int ch, int ins, int vol, int from, int to,
                   const std::vector<mg_chord> &chords, int low, const char *rhythm)
{
    static const char degrees[] = "1358tf";
    std::vector<std::string> t = mg_tokens(rhythm);
    for (int row = from; row < to; row++) {
        char r = t[size_t(row - from) % t.size()][0];
        const mg_chord &c = chords[size_t(row - from) % chords.size()];
        const char *d = std::strchr(degrees, r);
        if (r == '^') {
            mg_set(p, row, ch, 0xC, 0);
        } else if (d) {
            int k = int(d - degrees);
            // Degrees 1, 3, 5 add tones 0 to 2 to the root placed in low..low+11, and 8, t, f do
            // the same an octave up: for Am from 45, "t" gives 45 + 3 + 12 = 60.
            int pitch = mg_tone_pitch(c, 0, low) + c.tone[k % 3] + (k >= 3 ? 12 : 0);
            p.cell[row][ch].note = mg_inst_note(ins, pitch);
            p.cell[row][ch].ins = ins;
            if (vol >= 0)
                mg_set(p, row, ch, 0xC, vol);
        } else if (r != '.' && r != '-') {
            mg_fail("bad rhythm character", std::string(1, r));
        }
    }
}

void mg_echo(mg_pattern &p, int src, int dst, int delay, int vol, int from, int to)
{
    // With delay 3 over rows 0 to 64, source rows 0 to 60 are copied.
    for (int row = from; row + delay < to; row++) {
        const mg_cell &c = p.cell[row][src];
        mg_cell &e = p.cell[row + delay][dst];
        // Only notes are copied, never onto an existing note, and they carry volume vol; when src
        // equals dst, a copied note is met again later, so the echoes repeat.
        if (c.note == mg_no_note || e.note != mg_no_note)
            continue;
        e = {c.note, c.ins, 0xC, vol};
    }
}
