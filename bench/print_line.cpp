// The headless start-up's anchor: the least a C++ program does, start and print a line.
#include <iostream>

int main() { std::cout << "zumbel 0.1.0" << std::endl; }
