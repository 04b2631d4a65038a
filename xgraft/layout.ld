/* Link layout shared by vorta and Xvorta. The display back-ends (console or X11), and the
   static bits of the C and compiler libraries that only one of them may need (atexit), go
   into sections of their own behind the code and data that both programs share, and the shared
   sections start at fixed addresses, so the shared bytes stand at the same places in both
   programs and xgraft's table can copy them. A display operation that outgrows its slot makes
   the link fail with "cannot move location counter backwards"; a part that outgrows the room
   before a fixed point pushes that point on, and the shared parts then no longer line up (the
   layout test says so). */
SECTIONS
{
  . = MAX(., 0x8000);
} INSERT BEFORE .text;

SECTIONS
{
  /* The display operations that the shared code calls open the back-end's code, each at a
     fixed offset (the back-ends are built with one section a function), so the calls to them
     are the same bytes in both programs; vid_open, the largest, comes last. */
  .text.vorta_backend :
  {
    *(.text._Z8vid_initv)
    . = 0x40;
    *(.text._Z9vid_closev)
    . = 0x80;
    *(.text._Z15vid_esc_pressedv)
    . = 0x180;
    *(.text._Z8vid_showPKj)
    . = 0x280;
    *(.text._Z11vid_restorev)
    . = 0x380;
    *(.text._Z8vid_openiiii)
    *libvorta_display_console.a:*(.text .text.*)
    *libvorta_platform_vga.a:*(.text .text.*)
    *libvorta_display_x11.a:*(.text .text.*)
    *libc_nonshared.a:*(.text .text.*)
    *libgcc.a:*(.text .text.*)
  }
} INSERT AFTER .text;

SECTIONS
{
  . = MAX(., ALIGN(ADDR(.text) + SIZEOF(.text) + 0x8000, 0x1000));
} INSERT BEFORE .rodata;

SECTIONS
{
  .rodata.vorta_backend : { *libvorta_display_console.a:*(.rodata .rodata.*) *libvorta_platform_vga.a:*(.rodata .rodata.*) *libvorta_display_x11.a:*(.rodata .rodata.*) }
} INSERT AFTER .rodata;

SECTIONS
{
  . = MAX(., ALIGN(ADDR(.rodata) + SIZEOF(.rodata) + 0x20000, 0x1000));
} INSERT BEFORE .tdata;

SECTIONS
{
  .data.rel.ro.vorta_backend : { *libvorta_display_console.a:*(.data.rel.ro .data.rel.ro.*) *libvorta_platform_vga.a:*(.data.rel.ro .data.rel.ro.*) *libvorta_display_x11.a:*(.data.rel.ro .data.rel.ro.*) }
} INSERT AFTER .data.rel.ro;

SECTIONS
{
  . = MAX(., ALIGN(ADDR(.data.rel.ro) + SIZEOF(.data.rel.ro) + 0x1000, 0x40));
} INSERT BEFORE .got;

SECTIONS
{
  . = MAX(., ALIGN(ADDR(.got) + 0x1000, 0x40));
} INSERT BEFORE .data;

SECTIONS
{
  .data.vorta_backend : { *libvorta_display_console.a:*(.data .data.*) *libvorta_platform_vga.a:*(.data .data.*) *libvorta_display_x11.a:*(.data .data.*) }
  . = MAX(., ALIGN(ADDR(.data) + SIZEOF(.data) + 0x1000, 0x40));
} INSERT AFTER .data;

/* Libraries' data that the programs use directly (stdout, stdin) is copied into .dynbss, whose
   contents differ with the back-end; it follows the shared zeroed data. */
SECTIONS
{
  .bss.vorta_dynbss ALIGN(0x40) : { *(.dynbss) }
  .bss.vorta_backend : { *libvorta_display_console.a:*(.bss .bss.* COMMON) *libvorta_platform_vga.a:*(.bss .bss.* COMMON) *libvorta_display_x11.a:*(.bss .bss.* COMMON) }
} INSERT AFTER .bss;
