// The shatter's last frame: the plate is gone; count it at the tally.
removeMovieClip("_root.cell2");
_root.gotoAndPlay(79);
