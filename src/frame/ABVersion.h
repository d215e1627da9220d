#pragma once
// The data-variant record of the install-data copy: which content variant (kind of version) is
// active. Created empty by the data core; 0 means no variant.

#include <string>

class ABVersion {
public:
    int kindOfVersion() const { return _myVer; }
    void kindOfVersion(int value) { _myVer = value; }

    const std::string& uuid() const { return _uuid; }
    int numOfVerKinds() const { return _numOfVerKinds; }

private:
    std::string _uuid;       // device id that would select the variant; never set
    int _numOfVerKinds = 0;  // number of variants; never set
    int _myVer = 0;          // the active variant
};
