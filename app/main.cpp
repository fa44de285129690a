/*
 * Hands the command line to RunApplication, whose result becomes the exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv)
{
    return duv::RunApplication(argc, argv);
}
