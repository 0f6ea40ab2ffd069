// Prompt screen: a new game starts with no hits and no misses.
stop();
p = 0;
p1 = 0;
