#pragma once

class QAbstractScrollArea;
class QDialog;
class QMenu;

namespace tobrin {

// How the studio's sheets and scroll areas sit in the dark design.
namespace chrome {

// A sheet is window-modal over the window it belongs to and draws its own title and close button, so the window
// manager adds no frame, no second title and no minimise or maximise buttons.
void makeSheet(QDialog &dialog);

// A thin light handle on a clear track, as every scroll bar of the studio shows; the bars take no focus.
void darkScrollBars(QAbstractScrollArea &area);

// A pop-up menu of the studio's own: light text on the dark panel colour, the pointed entry tinted mint.
void darkMenu(QMenu &menu);

} // namespace chrome

} // namespace tobrin
