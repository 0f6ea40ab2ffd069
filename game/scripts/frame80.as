// Results screen: rate the game by thirds of the count.
stop();
k = col / 3;
if (p > k && p < 2 * k) {
    result = "нормально, чувак...";
}
if (p < k) {
    result = "хреново с меткостью";
}
if (p > 2 * k) {
    result = "отлично!";
}
