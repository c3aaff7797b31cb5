// int KanavoBrailleGuardedCall(void (*body)(void*), void* context)
// Windows x64: body in rcx, context in rdx.
//
// The frame carries a scope table for the C runtime's __C_specific_handler
// (the handler that compilers of the platform use for __try/__except): one
// scope covering the call of body, filter EXCEPTION_EXECUTE_HANDLER (1), and
// .Lcaught as the except block.  When an exception leaves body the handler
// unwinds to .Lcaught with this frame's stack pointer and saved registers
// restored.
    .text
    .globl KanavoBrailleGuardedCall
    .def KanavoBrailleGuardedCall; .scl 2; .type 32; .endef
    .seh_proc KanavoBrailleGuardedCall
KanavoBrailleGuardedCall:
    subq $40, %rsp              // home space for body's arguments, 16-byte alignment
    .seh_stackalloc 40
    .seh_endprologue
    movq %rcx, %rax
    movq %rdx, %rcx             // body(context)
.Lbegin:
    call *%rax
    nop                         // keeps the return address inside the scope
.Lend:
    movl $1, %eax
    addq $40, %rsp
    ret
.Lcaught:
    xorl %eax, %eax
    addq $40, %rsp
    ret
    .seh_handler __C_specific_handler, @except
    .seh_handlerdata
    .long 1                     // one scope
    .rva .Lbegin, .Lend         // the range it covers
    .long 1                     // filter: EXCEPTION_EXECUTE_HANDLER
    .rva .Lcaught               // the except block
    .text
    .seh_endproc
