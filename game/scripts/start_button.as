// Start button, on release: on to the prompt screen.
nextFrame();
