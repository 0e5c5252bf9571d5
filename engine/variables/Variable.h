#pragma once
#include <map>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace vorl {

// A named value's type is fixed by its first assignment; reading or writing
// it as another type throws "Variable::setX() variable is not of type X.".
class Variable {
public:
    enum Type { UNTYPED = 0, INT = 1, FLOAT = 2, STRING = 3, BOOL = 4, VECTOR2 = 5 };

    void seti(int value);
    void setf(float value);
    void sets(std::string value);
    void setb(bool value);
    void setv(Vector2 value);

    int geti() const;
    float getf() const;
    std::string gets() const;
    bool getb() const;
    Vector2 getv() const;

    int getType() const { return type_; }

private:
    void claim(int type);
    void expect(int type) const;

    int type_ = UNTYPED;
    int int_ = 0;
    float float_ = 0.0f;
    std::string string_;
    bool bool_ = false;
    Vector2 vector_;
};

// The process-wide table of named variables. Getters throw
// "VariableManager: X variable NAME does not exist." for an unknown name.
class VariableManager : public Object {
public:
    ~VariableManager() override { release(); }
    void release() override;

    void seti(const std::string& name, int value) { slot(name).seti(value); }
    void setf(const std::string& name, float value) { slot(name).setf(value); }
    void sets(const std::string& name, std::string value) { slot(name).sets(std::move(value)); }
    void setb(const std::string& name, bool value) { slot(name).setb(value); }
    void setv(const std::string& name, Vector2 value) { slot(name).setv(value); }

    int geti(const std::string& name) const { return find(name, "INT").geti(); }
    float getf(const std::string& name) const { return find(name, "FLOAT").getf(); }
    std::string gets(const std::string& name) const { return find(name, "STRING").gets(); }
    bool getb(const std::string& name) const { return find(name, "BOOL").getb(); }
    Vector2 getv(const std::string& name) const { return find(name, "VECTOR2").getv(); }

    // A copy of the variable; an unknown name is first added untyped.
    Variable getVariable(const std::string& name) { return slot(name); }

private:
    Variable& slot(const std::string& name) { return variables_[name]; }
    const Variable& find(const std::string& name, const char* typeName) const;

    std::map<std::string, Variable> variables_;
};

}  // namespace vorl
