// The smallest C++ program that prints a line through the C++ library: the lower bound of a
// korvel-cli start that the loader and the C++ library's own start-up set.
#include <iostream>

int main() {
    std::cout << "min_cxx 1\n";
    return 0;
}
