// Confirm button, on release: a whole count above 0 and at most 100 starts
// the game; anything else is refused in the field itself. A fractional count
// could never end its game, so it is refused too; a text that reads as a
// whole number (100.0) is that number. The second test reads `col` again,
// so after a refusal it finds no number and does nothing.
if (!(col > 0) || col > 100 || int(col) != col) {
    col = "wrong number";
}
if (col > 0 && !(col > 100)) {
    nextFrame();
}
