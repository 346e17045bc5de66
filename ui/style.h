#pragma once
// The program's style: the platform's own, with the tool and menu bars' extension icons made
// when first drawn. Making them reads image files through Qt's image plugins, which every
// start would otherwise load for a button that is seldom shown.
#include <QProxyStyle>

namespace ui {

class Style : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace ui
