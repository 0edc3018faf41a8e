#pragma once

#include <QString>

// The folder that holds the running program, found without the application object (which does not exist
// yet when the host looks for the libraries beside it).
QString programDirectory();
