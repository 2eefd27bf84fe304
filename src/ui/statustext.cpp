/*
 * Writes one string twice, as shown text and accessible description.
 */
#include "ui/statustext.h"

#include <QLabel>

namespace furwatch {

void ShowStatusText(QLabel& label, const QString& text) {
    label.setText(text);
    label.setAccessibleDescription(text);
}

} // namespace furwatch
