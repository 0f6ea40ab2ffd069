// Play-again button, on release: back to the prompt screen.
gotoAndPlay(77);
