#pragma once
// The pet list grid's header band.

#include <QHeaderView>

namespace furwatch {

/// One grid row high whatever its titles. Qt's own hint measures the (empty) titles in a
/// bold font, and loading that font costs start-up more than the grid itself.
class TPetGridHeader final : public QHeaderView {
    Q_OBJECT

public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override;
};

} // namespace furwatch
