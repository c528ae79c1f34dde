#include <cstdio>

#include "core/startup/GameInfo.h"

int main() {
    std::printf("%.*s %.*s\n", static_cast<int>(GameInfo::Name.size()), GameInfo::Name.data(),
                static_cast<int>(GameInfo::Version().size()), GameInfo::Version().data());
    return 0;
}
