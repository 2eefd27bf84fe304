// Prints the form that the programs show under this process's environment.

#include "formline.h"
#include "locale/hostdatetimeform.h"

#include <cstdio>

int main() {
    const std::string line = furwatch::test::FormLine(furwatch::HostDateTimeForm());
    std::printf("%s\n", line.c_str());
    return 0;
}
