#pragma once

enum class Ease { Linear, InOutSine };

// Eased progress for linear progress t in 0..1 (0 and 1 map to themselves).
float Evaluate(Ease ease, float t);
