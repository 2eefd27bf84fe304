#include "ui/petdb.h"

namespace furwatch {

void TForm1::AddButtonClick() {}
void TForm1::EditButtonClick() {}
void TForm1::Modulify(int) {}

} // namespace furwatch
