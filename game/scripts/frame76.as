// Start screen: wait for the start button.
stop();
