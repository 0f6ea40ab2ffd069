// The miss test, before each flight step: a plate that has dwindled past
// nothing is missed, unless it was hit and is shattering: a plate counts
// once, and a late hit finishes its shatter before the tally.
if (_xscale < 0 && cell._currentframe == 1) {
    removeMovieClip("_root.cell2");
    _root.p1 = _root.p1 + 1;
    _root.gotoAndPlay(79);
}
