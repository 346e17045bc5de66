#pragma once
// Draws a label job on any QPainter (printer, PDF page, image): report units are turned
// into the device's pixels by its resolution, faces into installed metric-compatible ones.
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

#include "labels/print/barcode.h"
#include "labels/print/job.h"

namespace labels::print {

// The installed face that stands for a layout's face ("Courier New" -> "Liberation Mono").
QString installedFace(const std::string& face);

// A job with its bar codes encoded, ready to draw: a job whose symbol cannot be made is
// refused before any page is started.
struct PreparedJob {
  const Job* job = nullptr;
  std::vector<Symbol> symbols;  // one per Barcode element, in order
};
bool prepareJob(const Job& job, PreparedJob& prepared, std::string& error);

// Draws the job's elements in order.
void renderJob(QPainter& painter, const PreparedJob& job);

// Draws a symbol scaled evenly into the box (device pixels), from its top-left corner.
void renderSymbol(QPainter& painter, const Symbol& symbol, const QRectF& box);

}  // namespace labels::print
