// Play screen, second script: throw one plate from a random column below
// the stage, then wait for the plate to end.
_root.attachMovie("cell1", "cell2", 0);
cell2._x = random(480);
cell2._y = 500;
stop();
