// The plate clip rests whole until it is hit.
stop();
