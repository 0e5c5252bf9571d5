#pragma once

namespace vorl {

// Delete-and-null: the owner's pointer is null afterwards.
template <class T>
void safeDelete(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

template <class T>
void safeDeleteArray(T*& pointer)
{
    delete[] pointer;
    pointer = nullptr;
}

}  // namespace vorl
