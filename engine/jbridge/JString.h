#pragma once
// Counted Java strings: a text made into a java.lang.String object for the raw call interface,
// held as a local reference until it is released, as the JNI asks. The count of live local
// references lets a test see that every string made was released.
//
//   Ref key = NewString("level");
//   ...
//   DeleteLocalRef(key);      // key is null afterwards

#include <cstdint>
#include <string_view>

#include "engine/jbridge/JValue.h"

namespace km::jni {

Ref NewString(std::string_view text);
// Releases the reference (once; a null or released one is ignored) and nulls the handle.
void DeleteLocalRef(Ref& ref);
// Strings made and not released yet, in the whole process.
int64_t LiveLocalRefs();

}  // namespace km::jni
