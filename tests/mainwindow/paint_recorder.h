// SPDX-License-Identifier: GPL-3.0-or-later
// A paint device that records what is painted on it instead of drawing: the
// texts with their baseline positions and pen and background colours, and
// the filled rectangles with their colours. Widgets render into it through
// QWidget::render, so what a widget's paintEvent draws can be compared as
// values.
#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <vector>

struct PaintedText {
  QString Text;
  QPointF Baseline;  // left end of the baseline, in device coordinates
  QColor Pen;
  QColor Background;  // the opaque text background; invalid when transparent
};

struct PaintedRect {
  QRectF Rect;
  QColor Color;
};

// What was painted, as values.
struct Painting {
  std::vector<PaintedText> Texts;
  std::vector<PaintedRect> Fills;

  // The texts whose baseline starts inside `rect`.
  std::vector<PaintedText> TextsIn(const QRect& rect) const {
    std::vector<PaintedText> found;
    for (const PaintedText& t : Texts) {
      const double x = t.Baseline.x(), y = t.Baseline.y();
      if (x >= rect.left() && x < rect.left() + rect.width() && y > rect.top() && y <= rect.top() + rect.height())
        found.push_back(t);
    }
    return found;
  }
};

class PaintRecorder final : public QPaintDevice {
 public:
  explicit PaintRecorder(QSize size) : size_(size), engine_(*this) {}

  QPaintEngine* paintEngine() const override { return &engine_; }

  Painting Result;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return 0x7FFFFFFF;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    explicit Engine(PaintRecorder& owner) : owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyPen) pen_ = state.pen().color();
      if (state.state() & DirtyBrush) brush_ = state.brush();
    }
    void drawRects(const QRectF* rects, int count) override {
      if (brush_.style() == Qt::NoBrush) return;
      for (int i = 0; i < count; ++i) owner_.Result.Fills.push_back({rects[i], brush_.color()});
    }
    void drawRects(const QRect* rects, int count) override {
      for (int i = 0; i < count; ++i) {
        const QRectF r(rects[i]);
        drawRects(&r, 1);
      }
    }
    // QPainter fills the opaque background of a text itself, just before
    // the text, for engines like this one.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      QColor background;
      const std::vector<PaintedRect>& fills = owner_.Result.Fills;
      if (!fills.empty() && fills.back().Rect.left() == p.x() && fills.back().Rect.top() < p.y() &&
          fills.back().Rect.bottom() >= p.y())
        background = fills.back().Color;
      owner_.Result.Texts.push_back({item.text(), p, pen_, background});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}

   private:
    PaintRecorder& owner_;
    QColor pen_;
    QBrush brush_;
  };

  QSize size_;
  mutable Engine engine_;
};
