// Results screen: rate the game by thirds of the count. A hit count of
// exactly one third or two thirds belongs to the band above it, so every
// game gets its own rating.
stop();
k = col / 3;
if (p >= k && p < 2 * k) {
    result = "нормально, чувак...";
}
if (p < k) {
    result = "хреново с меткостью";
}
if (p >= 2 * k) {
    result = "отлично!";
}
