// One flight step: the plate moves toward the fixed points of these two
// formulas (the aim centre mixed with the clip's own coordinates) while the
// flight clip shrinks by 3 points. Then round again through frame 4.
if (_root.cell2._x < _root.center._x) {
    cell._x = (cell._x + _root.center._x) / 1.8;
    cell._y = (cell._y - _root.center._y) / 1.2;
    _xscale = _xscale - 3;
    _yscale = _yscale - 3;
}
if (_root.cell2._x > _root.center._x) {
    cell._x = (cell._x - _root.center._x) / 1.8;
    cell._y = (cell._y - _root.center._y) / 1.2;
    _yscale = _yscale - 3;
    _xscale = _xscale - 3;
}
gotoAndPlay(4);
