// Painting of the hex grid: the address column and one byte a cell.
#include <QPainter>
#include <QPalette>

#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "widgets/drawgrid.h"

// Paints one cell of the hex grid: column 0 gets the address of the row's first byte, the other
// columns get one byte of State.Buffer each, drawn on the highlight colour when it lies within the
// selection.
void TfrmMain::dg1DrawCell(QObject*, int ACol, int ARow, const QRect& Rect, QPainter& Canvas) {
  const QFontMetrics metrics = Canvas.fontMetrics();
  const int y = Rect.top() + Rect.height() / 2 - metrics.height() / 2 + metrics.ascent();
  if (ACol == 0) {
    const QString text = QString::fromStdString(HexDigits(static_cast<std::uint32_t>(ARow) * 16, 6));
    Canvas.drawText(Rect.left() + metrics.horizontalAdvance(QChar(u' ')), y, text);
    return;
  }
  const std::int32_t i = ARow * 16 + ACol - 1;
  // The last row may be only partly filled: with a Total of 20, row 1 shows bytes 16 to 19 in
  // columns 1 to 4 and leaves the others blank.
  if (i >= State.Total) return;
  if (State.SelStart <= i && i <= State.SelEnd) {
    const QColor highlight = dg1->palette().color(QPalette::Highlight);
    Canvas.fillRect(Rect, highlight);
    Canvas.setBackground(highlight);
    Canvas.setPen(dg1->palette().color(QPalette::HighlightedText));
  }
  const QString text = QString::fromStdString(HexDigits(State.Buffer[static_cast<std::size_t>(i)], 2));
  Canvas.drawText(Rect.left() + Rect.width() / 2 - metrics.horizontalAdvance(text) / 2, y, text);
}
