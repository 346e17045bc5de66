#pragma once
// The program's style: the platform's own, with the tool and menu bars' extension icons made
// when first drawn. Making them reads image files through Qt's image plugins, which every
// start would otherwise load for a button that is seldom shown. The pictures the platform's
// style keeps (a button's face, a column header's section, a list box) are kept once for
// each set of colours, not once for each window; a list's scroll bar is drawn a band of lines at
// a time on the painting thread, and laid again from its pictures where it looks the same.
#include <QProxyStyle>
#include <memory>

namespace ui {

class Style : public QProxyStyle {
 public:
  Style();
  ~Style() override;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

 private:
  struct Bars;  // the pictures of the last scroll bars drawn
  std::unique_ptr<Bars> bars_;
};

}  // namespace ui
