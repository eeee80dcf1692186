#pragma once
// The About window: the version, what Orlisk is, its licence, and which
// ExifTool program (and version) the batches run.

class QWidget;

namespace AboutBox {

void show(QWidget *parent);

} // namespace AboutBox
