// Entry of the media generator: mediagen <game folder>. Writes GFX/ and SFX/ under the folder.
#include <cstdio>
#include <exception>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

void make_fonts(const std::string& dist) {
    FontSpec menu;
    menu.style.face = Face::SANS_BOLD;
    menu.style.size = 22;
    menu.style.top = rgb(255, 255, 255);
    menu.style.bottom = rgb(150, 225, 255);
    menu.style.outline = rgb(4, 20, 40);
    menu.style.outline_width = 2;
    menu.blank_underscore = false;
    menu.tabular_digits = true;  // the top ten's score and level columns
    write_font(dist + "/GFX/FONTS/menu.bmp", menu);

    // The outro's lines are single words: its "_" is an empty gap that stands for a blank.
    FontSpec outro;
    outro.style.face = Face::SERIF_BOLD;
    outro.style.size = 26;
    outro.style.top = rgb(255, 246, 210);
    outro.style.bottom = rgb(255, 186, 60);
    outro.style.outline = rgb(40, 20, 0);
    outro.style.outline_width = 2;
    outro.blank_underscore = true;
    write_font(dist + "/GFX/FONTS/outro.bmp", outro);
}

}  // namespace mediagen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mediagen <game folder>\n");
        return 2;
    }
    std::string dist = argv[1];
    try {
        if (!mediagen::text_init()) {
            std::fprintf(stderr, "mediagen: FreeType could not start\n");
            return 1;
        }
        mediagen::make_fonts(dist);
        mediagen::make_sprites(dist);
        mediagen::make_scenes(dist);
        mediagen::make_sounds(dist);
        mediagen::text_done();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mediagen: %s\n", e.what());
        mediagen::text_done();
        return 1;
    }
    return 0;
}
