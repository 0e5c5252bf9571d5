/*
 * Keeps named values whose type is fixed by the first write. Each setter goes through claim, which
 * adopts or checks the type before the value is stored, and each getter goes through expect, which
 * only checks. A rejected write therefore leaves the old value in place.
 */
#include "engine/variables/Variable.h"

#include "engine/core/Exception.h"

namespace vorl {

namespace {

// Indexed by Variable::Type, so the order must follow the enum; getters throw these texts too.
const char* const kMismatch[] = {
    "",
    "Variable::seti() variable is not of type INT.",
    "Variable::setf() variable is not of type FLOAT.",
    "Variable::sets() variable is not of type STRING.",
    "Variable::setb() variable is not of type BOOL.",
    "Variable::setv() variable is not of type VECTOR2.",
};

}  // namespace

void Variable::claim(int type)
{
    if (type_ == UNTYPED) type_ = type;
    else if (type_ != type) throw Exception(kMismatch[type]);
}

void Variable::expect(int type) const
{
    if (type_ != type) throw Exception(kMismatch[type]);
}

void Variable::seti(int value)
{
    claim(INT);
    int_ = value;
}
void Variable::setf(float value)
{
    claim(FLOAT);
    float_ = value;
}
void Variable::sets(std::string value)
{
    claim(STRING);
    string_ = std::move(value);
}
void Variable::setb(bool value)
{
    claim(BOOL);
    bool_ = value;
}
void Variable::setv(Vector2 value)
{
    claim(VECTOR2);
    vector_ = value;
}

int Variable::geti() const
{
    expect(INT);
    return int_;
}
float Variable::getf() const
{
    expect(FLOAT);
    return float_;
}
std::string Variable::gets() const
{
    expect(STRING);
    return string_;
}
bool Variable::getb() const
{
    expect(BOOL);
    return bool_;
}
Vector2 Variable::getv() const
{
    expect(VECTOR2);
    return vector_;
}

// Also run by the destructor, so the isInitialised test lets an uninitialised manager pass
// through.
void VariableManager::release()
{
    if (!isInitialised()) return;
    variables_.clear();
    Object::release();
}

// Unlike slot, a lookup here adds nothing to the map. A name that getVariable added untyped is
// found, and then fails in expect.
const Variable& VariableManager::find(const std::string& name, const char* typeName) const
{
    const auto it = variables_.find(name);
    if (it == variables_.end())
        throw Exception(std::string("VariableManager: ") + typeName + " variable " + name + " does not exist.");
    return it->second;
}

}  // namespace vorl
