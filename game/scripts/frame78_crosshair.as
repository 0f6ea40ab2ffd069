// Play screen, first script: the crosshair takes the place of the pointer.
// Each entry attaches a fresh crosshair at depth 1 (replacing the last one)
// and starts the drag again inside the band y 50..380.
Mouse.hide();
_root.attachMovie("cursor1", "cursor", 1);
startDrag("cursor", true, 0, 50, 550, 380);
