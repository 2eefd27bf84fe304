// The floor for a command-line run: a dynamically linked C++ program that prints one line.

#include <iostream>

int main() {
    std::cout << "Hello, world!\n";
}
