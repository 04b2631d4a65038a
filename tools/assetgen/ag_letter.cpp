// Lettering styles over a canvas: gradient fill, outline and drop shadow; the maker's logo.
#include "tools/assetgen/ag_letter.h"

#include <algorithm>

#include "tools/assetgen/ag_font.h"

void ag_letter(ag_rgb &dst, const ag_alpha &text, int cx, int y, const ag_letter_style &st)
{
    int x = cx - text.w / 2;
    ag_alpha rim = st.outline_px ? ag_alpha_grow(text, st.outline_px) : text;
    if (st.shadow_px) {
        ag_alpha shadow = ag_alpha_blur(rim, 2);
        for (float &a : shadow.a)
            a *= 0.75f;
        ag_paint(dst, shadow, x + st.shadow_px, y + st.shadow_px, ag_col{0, 0, 0});
    }
    if (st.outline_px)
        ag_paint(dst, rim, x, y, st.outline);
    ag_paint_gradient(dst, text, x, y, st.top, st.bottom);
}

int ag_logo(ag_rgb &dst, int cx, int y, int size)
{
    ag_alpha t = ag_text("DejaVuSans-BoldOblique.ttf", "Brakk", size, size / 8 + 2);
    // A swash under the word: a tapering bar that leans with the letters.
    int bar_y = t.h - size / 8 - 1, thick = std::max(2, size / 12);
    for (int j = 0; j < thick; j++)
        for (int i = size / 6; i < t.w - size / 8; i++) {
            float taper = std::min(1.0f, (float)(t.w - size / 8 - i) / (float)(size / 2));
            if (j < thick * taper + 0.5f)
                t.a[(size_t)(bar_y - j) * t.w + i + j / 2] = 1.0f;
        }
    ag_letter(dst, t, cx, y,
              ag_letter_style{ag_col{255, 250, 235}, ag_col{205, 120, 40}, ag_col{40, 18, 6}, 2, 3});
    return t.h;
}
