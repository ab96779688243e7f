// Linked with the objects of the core layers and nothing of the interface: the build is the check.
int main()
{
    return 0;
}
