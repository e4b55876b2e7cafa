// Check digits on request: a GS1 key typed without its mod-10 check digit
// gets it, so that nobody need work it out by hand.
#ifndef KVRA2_GS1_CHECK_DIGITS_H
#define KVRA2_GS1_CHECK_DIGITS_H

#include "gs1/gs1_elements.h"

namespace kvra2 {

// GS1's mod-10 check digit of digits (weights 3, 1, 3, ... from the right).
char gs1CheckDigit(const std::string& digits);

// When the element's AI ends in a mod-10 check digit (its last component
// is of fixed length and passes csum) and its value is all digits and one
// short of the field, appends the digit and returns true.
bool completeGs1CheckDigit(Gs1Element& element);

}  // namespace kvra2

#endif
