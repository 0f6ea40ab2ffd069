// Confirm button, on release: a count above 0 and at most 100 starts the
// game; anything else is refused in the field itself. The second test reads
// `col` again, so after a refusal it finds no number and does nothing.
if (!(col > 0) || col > 100) {
    col = "wrong number";
}
if (col > 0 && !(col > 100)) {
    nextFrame();
}
