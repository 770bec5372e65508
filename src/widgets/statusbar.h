// SPDX-License-Identifier: GPL-3.0-or-later
// A status bar of text panels as the VCL one: each panel has a width and an
// alignment, panels lie side by side from the left, and the last one runs to
// the bar's right end whatever its width. Texts are drawn in the bar's font,
// clipped to their panel. Assistive technology reads each panel as a label
// (widgets/statusbar_accessible.h). A panel index outside 0..PanelCount()-1
// is a programming error (std::out_of_range): the windows pass constants.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class TStatusBar : public QWidget {
  Q_OBJECT
 public:
  TStatusBar(int panelCount, QWidget* parent = nullptr);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int index) const { return panels_.at(index).Text; }
  void SetPanelText(int index, const QString& text);
  int PanelWidth(int index) const { return panels_.at(index).Width; }
  void SetPanelWidth(int index, int width);
  void SetPanelAlignment(int index, Qt::Alignment alignment);

  // The panel's rectangle in the bar, the last one reaching the right end.
  QRect PanelRect(int index) const;

  // What assistive technology reads of a panel besides its text (its
  // tooltip, say); may be empty. A new text of the panel reports it anew;
  // when it changes alone, its owner calls ReportPanelDescriptionChanged.
  std::function<QString(int Index)> AccessiblePanelDescription;
  void ReportPanelDescriptionChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Panel {
    QString Text;
    int Width = 50;
    Qt::Alignment Alignment = Qt::AlignLeft;
  };
  std::vector<Panel> panels_;
};
