/*
 * Turns pixel positions and plain factors into the SWF records of a timeline. Matrices pass
 * through to_matrix(), which converts each part and then decides which optional parts are present.
 * place() builds the placement record and move() reuses it without a character id.
 */
#include "game/Placement.h"

#include "swf/Units.h"

namespace game {

swf::Matrix to_matrix(const Affine& m) {
    swf::Matrix out;
    out.scale_x = swf::double_to_fixed(m.a);
    out.scale_y = swf::double_to_fixed(m.d);
    // Tested after conversion, where 65536 is 1.0: a factor that rounds to exactly 1 needs no
    // scale, while 1.0001 becomes about 65543 and keeps it.
    out.has_scale = out.scale_x != 65536 || out.scale_y != 65536;
    out.rotate_skew0 = swf::double_to_fixed(m.b);
    out.rotate_skew1 = swf::double_to_fixed(m.c);
    out.has_rotate = out.rotate_skew0 != 0 || out.rotate_skew1 != 0;
    out.translate_x = swf::px_to_twips(m.tx);
    out.translate_y = swf::px_to_twips(m.ty);
    return out;
}

swf::Matrix translation(double x_px, double y_px) {
    return to_matrix(Affine{1, 0, 0, 1, x_px, y_px});
}

swf::ColorTransform alpha_multiplier(int16_t mult_a) {
    swf::ColorTransform cx;
    cx.has_mult = true;
    cx.mult_a = mult_a;
    return cx;
}

swf::Tag place(const Placement& p) {
    swf::PlaceObject2 po;
    // Without a character the record changes what already stands at that depth, so an earlier
    // frame must have placed something there.
    po.move = !p.character_id.has_value();
    po.depth = p.depth;
    po.character_id = p.character_id;
    if (p.matrix)
        po.matrix = to_matrix(*p.matrix);
    po.color_transform = p.color_transform;
    po.ratio = p.ratio;
    po.name = p.name;
    return po;
}

swf::Tag move(uint16_t depth, const Affine& matrix) {
    return place(Placement{depth, std::nullopt, matrix, std::nullopt, std::nullopt, std::nullopt});
}

swf::Tag remove(uint16_t depth) {
    return swf::RemoveObject2{depth};
}

swf::Tag show_frame() {
    return swf::ShowFrame{};
}

} // namespace game
