// The plate, on release: a hit. The plate clip shatters from its frame 2,
// which also takes the button away, so a plate is hit once.
_root.p = _root.p + 1;
gotoAndPlay(2);
