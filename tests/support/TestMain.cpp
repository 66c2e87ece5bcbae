#include <gtest/gtest.h>
#include <QApplication>

#include "files/FileSet.h"
#include "process/Termination.h"

// Every test program runs with a QApplication on the offscreen platform, so
// widgets and message seams can be exercised without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Tests send the ending signals to their own process and test on after
    // them: the process must not end by itself some seconds later.
    termination::SetEndLimit(std::chrono::milliseconds(0));
    SetStopRequest(termination::Requested);  // as the program sets it
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
