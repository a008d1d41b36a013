// What a planner chart draws, as plain strokes in view coordinates (origin at
// the bottom left, y upwards): the window only paints them, so the geometry is
// tested without a GUI.
#pragma once

#include <vector>

namespace qbl::planner {

enum class Ink { Black, White, Red, Blue, Green, Cyan, Band };

struct Stroke {
  double x1, y1, x2, y2;
  Ink ink;
  double width;  // 0: the painter's default
};

struct Ring {
  double cx, cy, diameter;
  Ink ink;
  double width;
};

struct Fill {
  double x, y, w, h;
  Ink ink;
};

// Painted in this order: fills, strokes, rings.
struct ChartDrawing {
  std::vector<Fill> fills;
  std::vector<Stroke> strokes;
  std::vector<Ring> rings;
};

}  // namespace qbl::planner
