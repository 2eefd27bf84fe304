#pragma once
// The lowered box around a label of the status line.

#include <QFrame>

namespace furwatch {

/// A sunken panel one pixel deep. Assistive tools see it as a plain area: the label on it
/// carries the name and the text, and the bevel's description repeats the label's name.
class TBevel final : public QFrame {
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent);
};

} // namespace furwatch
