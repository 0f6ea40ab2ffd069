// The miss test, before each flight step: a plate that has dwindled past
// nothing is missed.
if (_xscale < 0) {
    removeMovieClip("_root.cell2");
    _root.p1 = _root.p1 + 1;
    _root.gotoAndPlay(79);
}
