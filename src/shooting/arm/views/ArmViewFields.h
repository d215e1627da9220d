#pragma once
// The document fields every arm view shares (the base's animators).
#define KM_ARM_VIEW_FIELDS(Type)                                                                \
    km::Field("gunAnimator", &Type::gunAnimator), km::Field("armAnimator", &Type::armAnimator), \
        km::Field("shellAnimator", &Type::shellAnimator)
