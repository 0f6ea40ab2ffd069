// Tally: one more plate is done. Either the game is over or the next plate
// is thrown. `col` is text; the comparison reads it as a number.
num = p + p1;
if (num == col) {
    gotoAndStop(80);
} else {
    gotoAndPlay(78);
}
